// The program's id: the name of its desktop entry and of its icon.
#pragma once

inline constexpr const char* ApplicationId = "org.kelvaro.Kelvaro";
