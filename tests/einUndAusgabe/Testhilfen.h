#pragma once

// Stream buffers for the console tests, std::cin and std::cout redirected to them for the length
// of a test, and the table of line cases that the reader and the record must both get right.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <iostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

namespace einUndAusgabe::test {

/// A stream buffer that hands out inhalt in pieces of at most schritt bytes, as a pipe or a
/// console gives them, and reports an end of input once at each offset in enden (in order),
/// after which reading goes on, as a console goes on after Ctrl-D; at the end of inhalt every
/// further read is an end of input.
class Stueckpuffer : public std::streambuf {
public:
    Stueckpuffer(std::string inhalt_, std::size_t schritt_, std::vector<std::size_t> enden_ = {})
        : inhalt(std::move(inhalt_)), schritt(schritt_), enden(std::move(enden_)) {}

    /// How many pieces were asked for, ends of input included.
    [[nodiscard]] std::size_t anfragen() const { return anfragenBisher; }
    /// Bytes not yet handed out.
    [[nodiscard]] std::size_t rest() const {
        return inhalt.size() - pos + static_cast<std::size_t>(egptr() - gptr());
    }

protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        ++anfragenBisher;
        if (naechstesEnde < enden.size() && enden[naechstesEnde] <= pos) {
            ++naechstesEnde;
            return traits_type::eof();
        }
        std::size_t bis = std::min(inhalt.size(), pos + schritt);
        if (naechstesEnde < enden.size()) bis = std::min(bis, enden[naechstesEnde]);
        if (bis == pos) return traits_type::eof();
        char* anfang = inhalt.data() + pos;
        setg(anfang, anfang, inhalt.data() + bis);
        pos = bis;
        return traits_type::to_int_type(*anfang);
    }

private:
    std::string inhalt;
    std::size_t schritt;
    std::vector<std::size_t> enden;
    std::size_t naechstesEnde = 0;
    std::size_t pos = 0;  // inhalt[0, pos) was handed out
    std::size_t anfragenBisher = 0;
};

/// std::cin reads from eingabe and std::cout writes into a string until the object goes.
class Umgelenkt {
public:
    explicit Umgelenkt(std::streambuf& eingabe)
        : altEin(std::cin.rdbuf(&eingabe)), altAus(std::cout.rdbuf(ausgabe.rdbuf())) {}
    Umgelenkt(const Umgelenkt&) = delete;
    Umgelenkt& operator=(const Umgelenkt&) = delete;
    ~Umgelenkt() {
        std::cin.rdbuf(altEin);
        std::cout.rdbuf(altAus);
        std::cin.clear();
        std::cout.clear();
    }
    /// What was written to std::cout so far.
    [[nodiscard]] std::string geschrieben() const { return ausgabe.str(); }

private:
    std::ostringstream ausgabe;
    std::streambuf* altEin;
    std::streambuf* altAus;
};

/// n bytes of a pattern that shows where a fragment came from, without LF or CR.
inline std::string zeileAus(std::size_t n) {
    std::string s(n, 'x');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + i % 26);
    return s;
}

/// Compares a read line with the expected one and says how they differ without printing
/// lines of many kilobytes.
inline ::testing::AssertionResult gleicheZeile(const std::string& gelesen,
                                               const std::string& erwartet) {
    if (gelesen == erwartet) return ::testing::AssertionSuccess();
    std::size_t i = 0;
    while (i < gelesen.size() && i < erwartet.size() && gelesen[i] == erwartet[i]) ++i;
    auto kurz = [](const std::string& s) {
        return s.size() <= 40 ? ::testing::PrintToString(s)
                              : ::testing::PrintToString(s.substr(0, 40)) + "...";
    };
    return ::testing::AssertionFailure()
           << "got " << gelesen.size() << " bytes " << kurz(gelesen) << ", want " << erwartet.size()
           << " bytes " << kurz(erwartet) << ", first difference at byte " << i;
}

/// Input bytes and the lines a reader must make of them, in order; after them the input has
/// ended and every further call gives the empty string.
struct Zeilenfall {
    std::string name;
    std::string eingabe;
    std::vector<std::string> zeilen;
};

inline std::vector<Zeilenfall> zeilenfaelle() {
    const std::string lang65534 = zeileAus(65534);
    const std::string lang65535 = zeileAus(65535);
    std::string vieleZeilen;
    std::vector<std::string> vieleErwartet;
    for (int i = 0; i < 2000; ++i) {
        vieleErwartet.push_back(std::to_string(i));
        vieleZeilen += std::to_string(i) + "\n";
    }
    std::vector<Zeilenfall> faelle{
        {"empty input", "", {}},
        {"LF ends a line", "a\nbc\n", {"a", "bc"}},
        {"CR LF ends a line", "42\r\n", {"42"}},
        {"no line end at end of input", "42", {"42"}},
        {"CR at end of input is dropped", "42\r", {"42"}},
        {"empty lines", "\n\nx\n", {"", "", "x"}},
        {"CR LF alone is an empty line", "\r\n", {""}},
        {"CR inside a line stays", "a\rb\n", {"a\rb"}},
        {"of two CRs before LF only the last goes", "abc\r\r\n", {"abc\r"}},
        {"two CRs alone leave one", "\r\r\n", {"\r"}},
        {"NUL is an ordinary byte", std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
        {"NUL bytes alone are a line", std::string("\0\0\n", 3), {std::string("\0\0", 2)}},
        {"invalid UTF-8 passes unchanged",
         "\xff\xfe\xc3(\xed\xa0\x80\xc0\xaf\n",
         {"\xff\xfe\xc3(\xed\xa0\x80\xc0\xaf"}},
        {"UTF-8 passes unchanged",
         "Gr\xc3\xb6\xc3\x9f"
         "e\n",
         {"Gr\xc3\xb6\xc3\x9f"
          "e"}},
        {"many short lines", vieleZeilen, vieleErwartet},
        {"lines across buffer edges",
         zeileAus(3000) + "\n" + zeileAus(5000) + "\n" + zeileAus(9000) + "\nende\n",
         {zeileAus(3000), zeileAus(5000), zeileAus(9000), "ende"}},
        {"65535 bytes are returned whole", lang65535 + "\nweiter\n", {lang65535, "weiter"}},
        {"65534 bytes and CR are returned", lang65534 + "\r\nweiter\n", {lang65534, "weiter"}},
        {"65535 bytes and CR are too long", lang65535 + "\r\nweiter\n", {"", "weiter"}},
        {"65536 bytes are too long and skipped", zeileAus(65536) + "\nweiter\n", {"", "weiter"}},
        {"70000 bytes are too long and skipped", zeileAus(70000) + "\nweiter\n", {"", "weiter"}},
        {"200000 bytes are too long and skipped", zeileAus(200000) + "\nweiter\n", {"", "weiter"}},
        {"too long lines in a row",
         zeileAus(70000) + "\n" + zeileAus(65536) + "\nweiter\n",
         {"", "", "weiter"}},
        {"a longest line right after a too long one",
         zeileAus(70000) + "\n" + lang65535 + "\n",
         {"", lang65535}},
        {"short line before a longest line", "x\n" + lang65535 + "\ny\n", {"x", lang65535, "y"}},
        {"65535 bytes at end of input are a line", lang65535, {lang65535}},
        {"65536 bytes at end of input are no line", zeileAus(65536), {""}},
        {"70000 bytes at end of input are no line", zeileAus(70000), {""}},
        {"a megabyte without a line end is no line", zeileAus(1 << 20), {""}},
        {"NUL bytes in a too long line are skipped with it",
         zeileAus(70000) + std::string(70000, '\0') + "x\nweiter\n",
         {"", "weiter"}},
        {"a too long line ending in NUL bytes",
         zeileAus(70000) + std::string(5, '\0') + "\nweiter\n",
         {"", "weiter"}},
    };
    // Too long lines whose LF falls on, just before and just after the edges of the pieces in
    // which a reader may skip them (64 KiB and 4 KiB pieces).
    for (const std::size_t laenge :
         {65536u + 65535u, 65536u + 65536u, 65536u + 65537u, 65536u * 3 - 1, 65536u * 3,
          65536u * 3 + 1, 65536u * 3 + 4095u}) {
        faelle.push_back({"a too long line of " + std::to_string(laenge) + " bytes",
                          zeileAus(laenge) + "\nweiter\n",
                          {"", "weiter"}});
    }
    return faelle;
}

/// Reads fall's lines with two records that neu makes, taking turns: each reads the one stream
/// wherever the other left it. After the last line both give the empty string.
template <typename Neu>
void zeilenfallLesen(const Zeilenfall& fall, Neu neu) {
    const auto erster = neu();
    const auto zweiter = neu();
    for (std::size_t i = 0; i < fall.zeilen.size(); ++i) {
        const auto& leser = i % 2 == 0 ? erster : zweiter;
        EXPECT_TRUE(gleicheZeile(leser->LeseString(), fall.zeilen[i])) << "line " << i;
    }
    EXPECT_EQ(erster->LeseString(), "") << "after the last line";
    EXPECT_EQ(zweiter->LeseString(), "") << "after the last line, other record";
}

}  // namespace einUndAusgabe::test
