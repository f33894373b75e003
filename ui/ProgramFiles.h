// The program's own files in its working folder, which no save may replace.
#pragma once

#include <QString>
#include <functional>
#include <string>

// Whether path names the file name of the working folder: by its name there (the
// folder reached by any path, whether the file exists yet or not), or by leading to
// that file (the same device and inode) through any link.
bool IsWorkingFolderFile(const QString& path, const std::string& name);

// Refuses a save target that is one of the program's own files:
// - the data file, by any path that leads to it (isDataFile tells, by device and
//   inode): "<failText> \"<full path>\": файл используется программой";
// - a temp file of the sort, by its name in the working folder whether it exists yet
//   or not (the next run would replace the save), or by any path leading to one:
//   "<failText> \"<full path>\": это временный файл программы".
// Throws std::runtime_error with that message; returns when the target is none of them.
void RefuseProgramFile(const QString& fileName, const QString& failText,
                       const std::function<bool(const std::string& path)>& isDataFile);
