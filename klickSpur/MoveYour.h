#pragma once

// The click-tally program: asks how many circles to show, places them at random, and keeps a
// tally of the presses on each circle at the surface's top left: one row per circle, one square
// per press, one diagonal stroke per release.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "wirktafel/Wirktafel.h"

using wirktafel::Ganzzahl;

/// The most circles the program shows; larger counts are refused with a message.
inline constexpr Ganzzahl hoechsteAnzahl = 99999;

/// The receiver of every circle: shows which circle was touched last and draws the tally.
class MoveYour : public wirktafel::MausInterface {
public:
    MoveYour(wirktafel::Wirktafel& ib, Ganzzahl anzahl);

    /// The board whose text line and surface the tally uses.
    wirktafel::Wirktafel& ib;
    /// The number of circles, K0 to K(anzahl - 1).
    const Ganzzahl anzahl;
    /// geklickt[i] counts the presses on circle Ki.
    std::vector<Ganzzahl> geklickt;

    /// Shows "zuletzt NAME an X Y" and adds a square to the circle's tally row.
    bool MitMausAngeklickt(const std::string& name, Ganzzahl x, Ganzzahl y) override;
    /// Shows "zuletzt NAME an X Y".
    bool MitMausVerschoben(const std::string& name, Ganzzahl x, Ganzzahl y) override;
    /// Crosses the newest square of the circle's tally row.
    bool MitMausLosgelassen(const std::string& name, Ganzzahl x, Ganzzahl y) override;

    /// "MoveYour: " and the number of circles.
    [[nodiscard]] std::string String() const override;
};

/// Makes the receiver and adds anzahl circles of radius 20, named K0, K1, ..., at random places
/// on the board's surface. anzahl must be 0 or more.
std::shared_ptr<MoveYour> NewMoveYour(wirktafel::Wirktafel& ib, Ganzzahl anzahl);

/// The program function: asks "Anzahl Kreise: " on the console, reads the count and adds the
/// circles. A count that is not a whole number from 0 to hoechsteAnzahl adds no circle and says
/// so in the text line.
void doLauf(wirktafel::Wirktafel& wt);

/// The name of circle i: "K" and i in decimal.
[[nodiscard]] std::string kreisName(Ganzzahl i);

/// The i from 0 to anzahl - 1 whose kreisName is name, byte for byte; none if there is no such
/// i ("K01", "k1", "K", "K-1" and "K3" of three circles name none). Costs the name's length,
/// not the number of circles.
[[nodiscard]] std::optional<Ganzzahl> kreisNummer(std::string_view name, Ganzzahl anzahl);
