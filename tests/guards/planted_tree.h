#pragma once
// The fixture of the guards' own tests: a guard is shown to find what it looks
// for by running it over a small tree of files planted in the test's folder.

#include "tav_test.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

class PlantedTreeTest : public TavTest {
protected:
    // Writes a file of the planted tree (its folders made as needed).
    void plant(const QString &path, const QString &text)
    {
        const QString full = tempPath(QStringLiteral("tree/") + path);
        QDir().mkpath(QFileInfo(full).path());
        QFile f(full);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    // The planted tree's root, to hand to the guard in place of the sources.
    QString plantedRoot() const { return tempPath(QStringLiteral("tree")); }
};
