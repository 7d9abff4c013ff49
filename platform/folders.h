// Where things live. Every path is absolute and ends with a separator. The user's folders are made
// on demand, private to the user, and lie under $RAVELO_HOME when that is set.
//
// What is kept in the user's folders decides which programs run and where results go, so they are
// trusted only when no other user can change what they hold: CheckUserFolders says whether they
// can be, and nothing should be read from them or written to them when they cannot.
#pragma once

#include <string>
#include <string_view>

namespace ravelo {

std::u16string HostExecutableFolder();

// Companions, resource modules and shipped data. It is found from this library's own place, so an
// installation can be moved.
std::u16string InstallFolder();

// Application data that all users share.
std::u16string CommonDataFolder();

// The user's settings and application data.
std::u16string UserDataFolder();

// What Ravelo keeps for itself between runs: the user's registry, events, the office profile.
std::u16string StateFolder();

std::u16string TempFolder();

// The home folder stands in for a desktop that does not exist; neither is made.
std::u16string DesktopFolder();

// Whether the user's three folders can be trusted: each must be a folder, not a link, that the user
// owns and nobody else may write to, in folders that belong to the user or to root and that nobody
// else may write to unless they are sticky (as /tmp is). When one cannot, the last error names it
// and says why.
bool CheckUserFolders();
// The same for one of them, or for a folder in one of them.
bool CheckOwnFolder(std::u16string_view folder);

// Whether the path lies in the state folder or the temporary folder.
bool IsOwnState(std::u16string_view path);

}  // namespace ravelo
