#pragma once

// Text inside the check kit's reports in markup: the JUnit report (XML) of the check programs and
// the class overview (HTML) of the class runner. Internal to the check kit; not for checks.

#include <string>
#include <string_view>

namespace wirktafel::pruefen::intern {

/// t as element text or attribute value of XML and HTML: the five characters with a meaning of
/// their own escaped, and every control character other than tab and line end, which XML 1.0
/// does not allow even escaped, as a space. A message of a learner's program can hold any bytes.
[[nodiscard]] inline std::string auszeichnungsText(std::string_view t) {
    std::string aus;
    aus.reserve(t.size());
    for (const char c : t) {
        switch (c) {
            case '&':
                aus += "&amp;";
                break;
            case '<':
                aus += "&lt;";
                break;
            case '>':
                aus += "&gt;";
                break;
            case '"':
                aus += "&quot;";
                break;
            case '\'':
                aus += "&#39;";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t') {
                    aus += ' ';
                } else {
                    aus += c;
                }
        }
    }
    return aus;
}

}  // namespace wirktafel::pruefen::intern
