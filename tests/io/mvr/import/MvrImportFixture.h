#pragma once

#include "io/mvr/import/MvrImportSource.h"
#include "io/mvr/import/MvrScan.h"
#include "io/mvr/roundtrip/MvrObjectMatching.h"
#include "io/mvr/roundtrip/MvrRoundTrip.h"
#include "scene/data/Document.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "scene/data/SceneObject.h"
#include "store/DocumentStore.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace Vorn::Testing {

// A saved project (the MVR import embeds assets, so it needs one) and the
// road an import takes through the importer: read, review, apply.
class MvrImportProject
{
public:
    MvrImportProject()
    {
        static const bool registered = [] {
            registerDocumentObjectTypes();
            return true;
        }();
        (void)registered;
        EXPECT_TRUE(m_dir.isValid());
        EXPECT_TRUE(m_store.open(m_dir.filePath(QStringLiteral("show.vorn"))));
    }

    Document &document() { return m_document; }
    DocumentStore &store() { return m_store; }
    QString dir() const { return m_dir.path(); }

    ImportContext context()
    {
        ImportContext context;
        context.document = &m_document;
        context.assetStore = &m_store.assetStore();
        context.progress = progress;
        return context;
    }

    // The whole import with the review's defaults, or with `values` over them.
    ImportOutcome import(const QString &path, ImportReport *reportOut = nullptr, const ImportOptionValues &values = {})
    {
        MvrImportSource importer;
        ImportReport report = importer.read(path, ImportContext());
        if (reportOut)
            *reportOut = report;
        if (!report.ok) {
            ImportOutcome failed;
            failed.error = report.error;
            return failed;
        }
        importer.prepareReview(report, context());
        if (reportOut)
            *reportOut = report;
        ImportOptionValues chosen = defaultImportOptionValues(importer.options(report));
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            chosen.insert(it.key(), it.value());
        return importer.apply(report, chosen, context());
    }

    // Progress of the apply, when a test listens.
    std::function<void(const QString &caption, double fraction, bool force)> progress;

    QHash<QString, SceneObject *> byMvrId() const { return matchExistingMvrObjects(&m_document); }

    int countOf(const char *typeName) const
    {
        int n = 0;
        for (const auto &object : m_document.objects())
            n += object->typeName() == QLatin1String(typeName) ? 1 : 0;
        return n;
    }

private:
    QTemporaryDir m_dir;
    Document m_document;
    DocumentStore m_store;
};

} // namespace Vorn::Testing
