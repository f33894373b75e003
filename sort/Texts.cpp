/*
 * FillText copies format character by character in one pass. A '%' followed by a digit 1 to 9 that
 * has a matching argument is replaced and both characters are skipped, so "%12" becomes args[0]
 * followed by "2".
 */
#include "Texts.h"

namespace kelvaro {

std::string FillText(const std::string& format, const std::vector<std::string>& args) {
    std::string text;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char next = i + 1 < format.size() ? format[i + 1] : '\0';
        if (format[i] == '%' && next >= '1' && next <= '9' && std::size_t(next - '1') < args.size()) {
            text += args[std::size_t(next - '1')];
            ++i;
        } else {
            text += format[i];
        }
    }
    return text;
}

}  // namespace kelvaro
