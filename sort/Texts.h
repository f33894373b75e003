// Texts of the engine that the user reads: their marking for the translation tools, and
// a message built from a marked text with its %1, %2 filled in.
//
// The engine has no Qt. KELVARO_TRANSLATE_NOOP marks a text for lupdate (which reads it
// as QT_TRANSLATE_NOOP) and leaves it as it is; the window translates the marked text
// with its arguments where it shows the message. The texts are the program's Russian.
#pragma once

#include <string>
#include <vector>

#define KELVARO_TRANSLATE_NOOP(context, text) text

namespace kelvaro {

// The translation context of every marked text of the engine.
inline constexpr char TextContext[] = "kelvaro";

// format with each %1..%9 replaced by args[0..8] in one pass (so an argument that
// holds a "%2" stays as it is); a % before anything else stays too.
std::string FillText(const std::string& format, const std::vector<std::string>& args);

}  // namespace kelvaro
