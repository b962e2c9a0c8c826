// Where the player's own files go. What the player makes is kept apart from the game's own
// content: a folder of the game can be paired with a folder of the user's. A game path inside a
// paired folder then reads the user's file when there is one, else the game's; everything written
// there (files made, replaced or removed, folders made) goes to the user's folder; a listing shows
// both, the user's entry first where both hold a name. The game's folder is never written through
// a paired path. Every function of VZPlatformFiles.h follows the pairs.
//
// Thread-safe; the pairs are set at start-up and read by every file call.
#pragma once

#include <string>

#include "VZTypes.h"

namespace VZR::Platform {

// The user's home folder ($HOME, else the password database's); empty when neither is known.
std::string GetHomeFolder();
// The game's folder "zorvik2010" of an XDG base folder: the folder the override variable names
// when it is set, else under the XDG variable's folder (an absolute one only), else under the
// home folder's fallback (".config", ".local/share").
std::string GetGameFolder(const char* overrideVariable, const char* xdgVariable, const char* homeFallback);
// The game's folder for what the player makes: $VZ_DATA_DIR when set (tests), else
// $XDG_DATA_HOME/zorvik2010 (an absolute XDG_DATA_HOME only), else ~/.local/share/zorvik2010.
// Native, no trailing slash; nothing is made.
std::string GetUserDataFolder();

// Pairs the game's folder (a game path, compared ignoring case) with the user's (native). A
// folder already paired takes the new user folder.
void PairUserFolder(const WCHAR* gameFolder, const std::string& nativeUserFolder);
// Forgets every pair.
void ClearUserFolders();

// The native path a file is written to: as ToNativePath, but inside a paired folder always the
// user's side, whose missing folders up to the file's own are made (private to the user) unless
// makeFolders is false.
std::string ToNativeWritePath(const WCHAR* path, bool makeFolders = true);

}  // namespace VZR::Platform
