/*
 * Builds movable elements, which share ownership of their figure and receiver, and puts them into
 * text.
 */
#include "wirktafel/Verschiebbar.h"

namespace wirktafel {

std::string Verschiebbar::String() const {
    // A null figure or receiver becomes "-" instead of being dereferenced: with both null, name
    // "a" gives "Verschiebbar: a - -".
    const std::string figur = Objekt ? Objekt->String() : "-";
    const std::string empfaenger = Empfaenger ? Empfaenger->String() : "-";
    return "Verschiebbar: " + Name + " " + figur + " " + empfaenger;
}

std::shared_ptr<Verschiebbar> NewVerschiebbar(std::shared_ptr<Geo> g, std::string n,
                                              std::shared_ptr<MausInterface> e) {
    return std::make_shared<Verschiebbar>(Verschiebbar{std::move(g), std::move(n), std::move(e)});
}

}  // namespace wirktafel
