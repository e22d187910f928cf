#pragma once

#include "io/Importer.h"

#include <QByteArray>

namespace Vorn {

// Model3DImportSource: the importer of 3D model files. It guesses the model's
// length unit, offers it as its one option, and hands the bytes to the model
// assets' import, which converts, stores and places the model in one undo
// step "Import 3D Model". It needs a saved document and reads on the GUI
// thread.
class Model3DImportSource : public Importer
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
    QString m_suffix;
    QString m_baseName;
    double m_detectedScale = 1.0;
    QString m_detection;
};

} // namespace Vorn
