#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "wirktafel/Figurform.h"
#include "wirktafel/Ganzzahl.h"
#include "wirktafel/Verschiebbar.h"

namespace wirktafel {

/// Where on the matrix the movable elements can be hit: for the surface's hit tests, which then
/// ask only the elements near the pointer instead of all of them, with the same answer.
///
/// The matrix is cut into cells of 32 by 32 points. Each cell lists, by index in the order
/// added, the elements whose hit box meets it: a box that holds every point at which the
/// element's IstEnthalten can be true; and it marks the points its boxes hold, so that a test
/// where none reaches asks nobody. A point off the matrix is looked up in the cell nearest to
/// it. An element whose box cannot be given cheaply (a figure beyond the range where its test is
/// plain arithmetic), lies wholly off the matrix or spans most of it is on a list that every
/// test asks. It holds only elements of the board's own
/// kinds, whose IstEnthalten depends on nothing but their fields and changes nothing, so that
/// asking fewer of them in another order gives the same hit.
///
/// It holds while every figure is where it was when it was listed, or has been listed again
/// since where it is: it keeps the count of changes that no surface can follow
/// (detail::aenderungsStand) of that moment, the number of elements, and how far it has followed
/// the journal of moves (detail::Zugbuch). The surface has it follow the journal before each test
/// (zuegeFolgen), which lists again just the elements that moved.
class Trefferraster {
public:
    /// An empty raster that holds for no elements.
    Trefferraster();

    /// Whether the raster holds for klickbar as it is now.
    [[nodiscard]] bool gilt(const std::vector<std::shared_ptr<Verschiebbar>>& klickbar) const;
    /// Lists every element of klickbar anew. Gives false, and holds for nothing, when one of them
    /// is of a kind other than the board's own: then only asking every element answers right.
    bool aufbauen(const std::vector<std::shared_ptr<Verschiebbar>>& klickbar);
    /// After the surface added klickbar's last element to a list the raster held for before:
    /// lists it, or holds no more when it is of another kind.
    void angehaengt(const std::vector<std::shared_ptr<Verschiebbar>>& klickbar);
    /// Holds for nothing any more.
    void verwerfen();

    /// Element i is about to be moved: it is listed again where it is at the next test.
    void verlegt(std::size_t i);
    /// Follows the journal of moves up to now for the surface whose number is flaeche and whose
    /// elements klickbar are (see Figurform::malAuf): every element whose figure moved is listed
    /// again where it is at the next test. Holds no more when it cannot tell which element moved
    /// (a figure on several surfaces, or twice among the elements) or the journal has lost moves.
    void zuegeFolgen(std::uint64_t flaeche);
    /// The lowest index whose element's IstEnthalten(x, y) is true (zuerst), or the highest
    /// (otherwise); none when no element is hit. Only while gilt, and only for a point within
    /// Reichweite of the origin in both coordinates.
    [[nodiscard]] std::optional<std::size_t> treffer(
        const std::vector<std::shared_ptr<Verschiebbar>>& klickbar, Ganzzahl x, Ganzzahl y,
        bool zuerst);

    /// The side of a cell in points.
    static constexpr Ganzzahl Zellseite = 32;
    /// How far off the matrix a point may lie for treffer: for the circles the raster lists, the
    /// squares of their test stay plain arithmetic up to there.
    static constexpr Ganzzahl Reichweite = Ganzzahl{1} << 28;

private:
    using Index = std::uint32_t;
    struct Zelle {
        // Ascending; an index may also stand where its element was before a move of the
        // surface's own, which costs a test but never gives another answer.
        std::vector<Index> haupt;
        // Elements listed here again after they moved, ascending: merged into haupt when it
        // grows, so that listing an element again never moves the whole of haupt.
        std::vector<Index> dazu;
        // The cell's points that some listed element's hit box holds, a row of 32 bits for each
        // of its rows (bit i: the point i to the right of the cell's left side): a test at any
        // other point asks none of the cell's elements, however many there are.
        std::array<std::uint32_t, 32> belegt{};
    };
    // Lists element i of klickbar in the cells its box meets, or in ueberall.
    void eintragen(const Geo& figur, Index i, bool amEnde);

    std::vector<Zelle> zellen;
    std::vector<Index> ueberall;  // ascending
    std::vector<Index> wandernd;  // to be listed again at the next test
    bool gebaut = false;
    std::uint64_t stand = 0;
    std::uint64_t zuege = 0;  // the moves of the journal followed
    std::size_t anzahl = 0;
    std::vector<detail::Zugbuch::Bewegt> bewegt;  // kept for its memory
    // The first element of another kind that aufbauen met, so that the next one knows at once.
    std::optional<std::size_t> fremd;
};

}  // namespace wirktafel
