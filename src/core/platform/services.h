#pragma once

class UserPrompts;
class Clock;
class Progress;
class Clipboard;
class RegistryStore;
class Shell;

// The seams a core operation talks to, passed in explicitly. Members an operation does not
// use may stay null; each operation documents which ones it needs.
struct Services {
    UserPrompts *prompts = nullptr;
    const Clock *clock = nullptr;
    Progress *progress = nullptr;
    Clipboard *clipboard = nullptr;
    RegistryStore *registry = nullptr;
    Shell *shell = nullptr;
};
