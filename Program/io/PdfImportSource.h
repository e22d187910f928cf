#pragma once

#include "io/Importer.h"

#include <QByteArray>
#include <QList>
#include <QSizeF>

namespace Vorn {

// PdfImportSource: the importer of PDF documents. The file is stored once in
// the project file and every page becomes one page object, laid out along the
// plan's y axis on a design layer named after the file, in one undo step
// "Import PDF". It needs a saved document and reads on the GUI thread.
class PdfImportSource : public Importer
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
    bool needsSavedDocument() const override { return true; }

private:
    QByteArray m_bytes;
    QList<QSizeF> m_pageSizes;
    QString m_baseName;
    QString m_fileName;
};

} // namespace Vorn
