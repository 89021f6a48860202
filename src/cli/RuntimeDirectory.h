#pragma once
// The user's runtime folder (XDG_RUNTIME_DIR), which the toolkit looks for on every start and
// warns about when it is not set, as under root, in an SSH login without a session, or in a
// service.
#include <string>

// A folder under Base named for the effective user ("Base/quorvane-runtime-UID"), made with
// mode 0700 when it does not exist. It is used only when it is a real folder (no symbolic link)
// owned by the user with mode 0700, so nobody else can have put or read anything in it; when
// another user holds the name, a fresh folder of mkdtemp is used instead. "" when neither can
// be made.
std::string PrivateRuntimeDirectory(const std::string& Base = "/tmp");

// Sets XDG_RUNTIME_DIR to PrivateRuntimeDirectory() when it is not set, before anything of the
// toolkit starts; a set one is left to the toolkit.
void ProvideRuntimeDirectory();
