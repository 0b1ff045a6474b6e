#pragma once

#include <string>

namespace qlx::platform {

// Full path of the running program file ("" when it cannot be had).
std::string ExecutablePath();

// `path` cut before its last '\\', '/' or ':' (the separator itself dropped); a path without
// any of them comes back unchanged. Pure text: "C:\\a\\b.exe" gives "C:\\a", "/usr/bin/x"
// gives "/usr/bin", "/x" gives "".
std::string CutAtLastSeparator(const std::string& path);

// Whether `path` is absolute on this system ("/x"; on Windows also "C:\\x" and "\\\\server\\x").
bool IsAbsolutePath(const std::string& path);

// `path` taken from the current folder when it is relative; "" and absolute paths unchanged.
std::string AbsolutePath(const std::string& path);

// The folder part of `path` up to and including its last separator ("" when it has none):
// "/a/b.ini" gives "/a/".
std::string FolderPartOf(const std::string& path);

// The directory of the running program without a trailing separator (ExecutablePath() cut
// by CutAtLastSeparator). False, with `path` untouched, when the program path is empty.
bool GetModuleDirectory(std::string& path);

// A folder private to the user (mode 0700), created when missing; the path ends with '/'.
// Prefers $XDG_RUNTIME_DIR/qlx5srct/ when that variable names a folder, else
// qlx5srct-<uid>/ under $TMPDIR (when it names a folder) or /tmp. A folder that exists but
// is a symbolic link, belongs to someone else or is open to others is refused, since another
// user could then read or replace what the programs put there. "" on failure.
std::string PrivateTempFolder();
// The same; when it fails, `problem` names the folder and says what is wrong with it.
std::string PrivateTempFolder(std::string& problem);

// "" when `folder` (with or without a trailing '/') is a real directory of this user that
// nobody else may enter; otherwise a sentence naming the folder and what is wrong with it.
// For "" it is the reason PrivateTempFolder last gave, when it failed. Nothing is created or
// changed.
std::string PrivateFolderProblem(const std::string& folder);

// The user's documents folder: $HOME/Documents when that folder exists, else $HOME (the
// password database's home when HOME is unset).
std::string DocumentsFolder();

} // namespace qlx::platform
