#pragma once

#include <QString>
#include <QStringList>

// The editor's command line, GNU style: leading options, "--" ending them, then the file.
struct EditorCommandLine {
    enum class Action { Open, Help, Version, Usage };
    Action action = Action::Open;
    QStringList file; // the arguments that name the start-up file (joined with blanks later)
    QString problem;  // for Usage: what was wrong, ready to print after the program name
};

// Options are read only before the first other argument, so an unquoted path with blanks
// ("My --draft.xml" arrives as two arguments) still reaches the file unchanged.
EditorCommandLine parseEditorCommandLine(const QStringList &arguments);

QString editorHelpText();
