#pragma once

#include <QTemporaryDir>

// Gives every test its own temporary, home, config, data, cache and runtime folders (through
// TMPDIR, HOME and the XDG variables). Tests that run side by side then never see each other's
// files, and none reads or writes the user's own. The folders stay until this object goes, at
// the end of the test program, since a program may keep files made once for all its tests.
class IsolatedTestFolders {
public:
    IsolatedTestFolders();
    ~IsolatedTestFolders();
    IsolatedTestFolders(const IsolatedTestFolders &) = delete;
    IsolatedTestFolders &operator=(const IsolatedTestFolders &) = delete;

private:
    class Listener;
    QTemporaryDir root_;
    Listener *listener_;
};
