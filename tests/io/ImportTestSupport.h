#pragma once

// Shared by the import source tests: a GUI application for Qt's SVG and PDF
// classes, a project file that makes a document "saved", and file helpers.

#include "scene/data/Document.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "store/DocumentStore.h"

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace VornImportTest {

// ensureGuiApplication: one application for the whole test run, with the
// document object types known (undo, redo and loads recreate objects by type).
inline void ensureGuiApplication()
{
    if (QCoreApplication::instance())
        return;
    Vorn::registerDocumentObjectTypes();
    static int argc = 1;
    static char name[] = "test_io";
    static char *argv[] = {name, nullptr};
    // Lives until the process ends, as in the other test areas: a static
    // application would be destroyed after Qt's own font cache storage, which
    // then can no longer free the main thread's font engines.
    new QGuiApplication(argc, argv);
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// SavedDocument: a document with its project file open, as after File > Save.
struct SavedDocument
{
    QTemporaryDir folder;
    Vorn::Document document;
    Vorn::DocumentStore store;

    SavedDocument()
    {
        ensureGuiApplication();
        (void)store.open(path());
    }
    QString path() const { return folder.filePath(QStringLiteral("project.vorn")); }
};

// reopened: a fresh document loaded from the project file at path.
inline std::unique_ptr<Vorn::Document> reopened(const QString &path, Vorn::DocumentStore &store)
{
    auto document = std::make_unique<Vorn::Document>();
    if (!store.open(path) || !store.load(document.get(), false, true))
        return nullptr;
    return document;
}

} // namespace VornImportTest
