/*
 * Changes environment variables for one scope. set records each variable's prior value and whether
 * it existed, then sets it, or unsets it for a null value.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

// Sets environment variables for one test and restores them afterwards.
class ScopedEnvironment {
public:
    void set(const char *name, const char *value)
    {
        saved_.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~ScopedEnvironment()
    {
        // Restoring in reverse order means a variable set twice ends at its first saved value.
        for (auto it = saved_.crbegin(); it != saved_.crend(); ++it) {
            if (it->wasSet)
                qputenv(it->name, it->value);
            else
                qunsetenv(it->name);
        }
    }

private:
    struct Saved {
        const char *name;
        QByteArray value;
        bool wasSet;
    };
    QList<Saved> saved_;
};
