#pragma once

#include <memory>
#include <string>

#include "wirktafel/Geo.h"
#include "wirktafel/MausInterface.h"

namespace wirktafel {

/// A movable element: a figure that the user can press and drag, its name, and the receiver
/// that is asked about every press, drag step and release.
struct Verschiebbar {
    /// The figure; a drag moves it with SetX and SetY.
    std::shared_ptr<Geo> Objekt;
    /// The name that the receiver is told with every call; names need not be unique.
    std::string Name;
    /// The receiver asked about every press, drag step and release.
    std::shared_ptr<MausInterface> Empfaenger;

    /// "Verschiebbar: " + name + " " + the figure's text form + " " + the receiver's text form.
    [[nodiscard]] std::string String() const;
};

/// A new movable element with figure g, name n and receiver e.
[[nodiscard]] std::shared_ptr<Verschiebbar> NewVerschiebbar(std::shared_ptr<Geo> g, std::string n,
                                                            std::shared_ptr<MausInterface> e);

}  // namespace wirktafel
