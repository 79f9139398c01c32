#pragma once

class UserPrompts;
class Clock;
class Progress;
class Clipboard;
class FileDialogs;
class RegistryStore;
class Shell;
class HttpClient;

// The seams a core operation or a window command talks to, passed in explicitly. Members an
// operation does not use may stay null; each operation documents which ones it needs.
struct Services {
    UserPrompts *prompts = nullptr;
    const Clock *clock = nullptr;
    Progress *progress = nullptr;
    Clipboard *clipboard = nullptr;
    FileDialogs *fileDialogs = nullptr;
    RegistryStore *registry = nullptr;
    Shell *shell = nullptr;
    HttpClient *http = nullptr; // one request at a time: transfer windows take turns
};
