#pragma once

#include "io/Importer.h"
#include "io/svg/SvgDocument.h"

namespace Vorn {

// SvgImportSource: the importer of SVG drawings. Read checks the file with
// Qt's SVG renderer and reads it with the program's own reader; apply builds
// native objects inside a new asset with a placed actor, in one undo step
// "Import SVG".
class SvgImportSource : public Importer
{
public:
    QString title() const override;
    QString fileFilter() const override;
    QString settingsKey() const override;
    ImportReport read(const QString &path, const ImportContext &context) override;
    QList<ImportOption> options(const ImportReport &report) const override;
    ImportOutcome apply(const ImportReport &report, const ImportOptionValues &values,
                        const ImportContext &context) override;
    bool readsOnGuiThread() const override { return true; }
    bool needsSavedDocument() const override { return false; }

    // Files larger than this are refused before they are read: the reader and
    // the objects it would build grow with the file, and no real drawing
    // comes near it.
    static constexpr qint64 maxFileBytes = 64LL * 1024 * 1024;

private:
    SvgDocument m_document;
    QString m_baseName;
    QString m_fileName;
};

} // namespace Vorn
