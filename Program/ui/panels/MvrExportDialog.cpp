#include "ui/panels/MvrExportDialog.h"

#include "ui/kit/FileDialogs.h"
#include "ui/kit/ThemeManager.h"
#include "ui/panels/LastDirectoryManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace Vorn {

namespace {

QString mvrExportDialogWithSuffix(const QString &path)
{
    if (path.isEmpty() || QFileInfo(path).suffix().compare(QStringLiteral("mvr"), Qt::CaseInsensitive) == 0)
        return path;
    return path + QStringLiteral(".mvr");
}

int mvrExportDialogObjects(const MvrExportCounts &c)
{
    return c.fixtures + c.trusses + c.hoists + c.focusPoints + c.videoScreens + c.projectors + c.sceneObjects + c.groups;
}

QString mvrExportDialogRgba(const QColor &c)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

QLabel *mvrExportDialogFormLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setObjectName(QStringLiteral("vorn-form-label"));
    return label;
}

} // namespace

MvrExportDialog::MvrExportDialog(Document *document, GeneralSceneDescription *model, const QString &suggestedPath,
                                 const QList<UniqueId> &selectedIds, QWidget *parent)
    : ThemedDialog(parent), m_selectedIds(selectedIds)
{
    setWindowTitle(QStringLiteral("Export MVR"));
    setModal(true);
    computePreviewCounts(document, model);

    auto *form = new QFormLayout;
    form->setContentsMargins(12, 12, 12, 8);
    form->setSpacing(8);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto *outputRow = new QWidget;
    auto *outputLayout = new QHBoxLayout(outputRow);
    outputLayout->setContentsMargins(0, 0, 0, 0);
    outputLayout->setSpacing(4);
    m_outputEdit = new QLineEdit;
    m_outputEdit->setText(suggestedPath.isEmpty()
                              ? QDir::toNativeSeparators(QDir(startFolder()).filePath(QStringLiteral("Untitled.mvr")))
                              : QDir::toNativeSeparators(suggestedPath));
    m_browseButton = new QPushButton(QStringLiteral("Browse…"));
    m_browseButton->setAutoDefault(false);
    m_browseButton->setFocusPolicy(Qt::NoFocus);
    outputLayout->addWidget(m_outputEdit, 1);
    outputLayout->addWidget(m_browseButton);
    form->addRow(mvrExportDialogFormLabel(QStringLiteral("Output:")), outputRow);

    m_scopeCombo = new QComboBox;
    m_scopeCombo->addItem(QStringLiteral("Whole design"));
    m_scopeCombo->addItem(QStringLiteral("Selected objects only (%1)").arg(m_selectedIds.size()));
    if (m_selectedIds.isEmpty())
        if (auto *items = qobject_cast<QStandardItemModel *>(m_scopeCombo->model()))
            items->item(1)->setEnabled(false);
    form->addRow(mvrExportDialogFormLabel(QStringLiteral("Export:")), m_scopeCombo);

    m_visibleOnlyCheck = new QCheckBox(QStringLiteral("Only visible layers and classes"));
    m_visibleOnlyCheck->setChecked(true);
    m_visibleOnlyCheck->setToolTip(QStringLiteral("Leave out objects on hidden design layers and in hidden departments."));
    form->addRow(m_visibleOnlyCheck);
    m_sceneryCheck = new QCheckBox(QStringLiteral("Include 3D scenery (stage, set, venue models)"));
    m_sceneryCheck->setChecked(true);
    m_sceneryCheck->setToolTip(QStringLiteral("Turn off for a console-only file. Consoles only need fixtures, trusses "
                                              "and positions, and the file stays small."));
    form->addRow(m_sceneryCheck);
    m_summaryLabel = new QLabel;
    m_summaryLabel->setObjectName(QStringLiteral("vorn-mvr-export-summary"));
    m_summaryLabel->setWordWrap(true);
    form->addRow(m_summaryLabel);
    m_warningLabel = new QLabel;
    m_warningLabel->setObjectName(QStringLiteral("vorn-mvr-export-warning"));
    m_warningLabel->setWordWrap(true);
    m_warningLabel->hide();
    form->addRow(m_warningLabel);

    auto *buttons = new QDialogButtonBox;
    m_exportButton = buttons->addButton(QStringLiteral("Export"), QDialogButtonBox::AcceptRole);
    m_exportButton->setDefault(true);
    m_exportButton->setFocusPolicy(Qt::NoFocus);
    QPushButton *cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setAutoDefault(false);
    cancel->setFocusPolicy(Qt::NoFocus);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // The accept role would close the dialog on its own: Export decides.
    disconnect(buttons, &QDialogButtonBox::accepted, this, nullptr);
    connect(m_exportButton, &QPushButton::clicked, this, &MvrExportDialog::onExport);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_browseButton, &QPushButton::clicked, this, &MvrExportDialog::onBrowse);
    connect(m_scopeCombo, &QComboBox::currentIndexChanged, this, &MvrExportDialog::updateSummary);
    connect(m_visibleOnlyCheck, &QCheckBox::toggled, this, &MvrExportDialog::updateSummary);
    connect(m_sceneryCheck, &QCheckBox::toggled, this, &MvrExportDialog::updateSummary);

    loadSettings();
    applyTheme();
    updateSummary();
}

void MvrExportDialog::computePreviewCounts(Document *document, GeneralSceneDescription *model)
{
    if (!document || !model)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    MvrExportOptions options;
    options.visibleOnly = true;
    options.includeScenery = true;
    m_previewCounts[0] = mvrExportPreview(document, model, options);
    if (!m_selectedIds.isEmpty()) {
        options.selectionOnly = true;
        options.selectedIds = m_selectedIds;
        m_previewCounts[1] = mvrExportPreview(document, model, options);
    }
    QApplication::restoreOverrideCursor();
}

QString MvrExportDialog::startFolder() const
{
    QString folder = QSettings().value(QStringLiteral("Export/mvrLastDir")).toString();
    if (folder.isEmpty())
        folder = LastDirectoryManager::instance().directory(QStringLiteral("ExportMvr"));
    return folder.isEmpty() ? QDir::homePath() : folder;
}

void MvrExportDialog::loadSettings()
{
    const QSettings settings;
    const int scope = settings.value(QStringLiteral("Export/mvrScope"), 0).toInt();
    m_scopeCombo->setCurrentIndex(scope == 1 && !m_selectedIds.isEmpty() ? 1 : 0);
    m_visibleOnlyCheck->setChecked(settings.value(QStringLiteral("Export/mvrVisibleOnly"), true).toBool());
    m_sceneryCheck->setChecked(settings.value(QStringLiteral("Export/mvrScenery"), true).toBool());
}

void MvrExportDialog::saveSettings()
{
    QSettings settings;
    settings.setValue(QStringLiteral("Export/mvrScope"), m_scopeCombo->currentIndex());
    settings.setValue(QStringLiteral("Export/mvrVisibleOnly"), m_visibleOnlyCheck->isChecked());
    settings.setValue(QStringLiteral("Export/mvrScenery"), m_sceneryCheck->isChecked());
    const QString path = outputPath();
    if (path.isEmpty())
        return;
    const QString folder = QFileInfo(path).absolutePath();
    settings.setValue(QStringLiteral("Export/mvrLastDir"), folder);
    LastDirectoryManager::instance().remember(QStringLiteral("ExportMvr"), folder);
}

MvrExportCounts MvrExportDialog::currentCounts() const
{
    const int c = m_scopeCombo->currentIndex() == 1 && !m_selectedIds.isEmpty() ? 1 : 0;
    const int v = m_visibleOnlyCheck->isChecked() ? 1 : 0;
    const int s = m_sceneryCheck->isChecked() ? 1 : 0;
    return m_previewCounts[c].variants[v * 2 + s];
}

QString MvrExportDialog::outputPath() const
{
    return mvrExportDialogWithSuffix(QDir::fromNativeSeparators(m_outputEdit->text().trimmed()));
}

MvrExportOptions MvrExportDialog::exportOptions() const
{
    MvrExportOptions options;
    options.selectionOnly = m_scopeCombo->currentIndex() == 1 && !m_selectedIds.isEmpty();
    if (options.selectionOnly)
        options.selectedIds = m_selectedIds;
    options.visibleOnly = m_visibleOnlyCheck->isChecked();
    options.includeScenery = m_sceneryCheck->isChecked();
    return options;
}

int MvrExportDialog::exportObjectCount() const
{
    return mvrExportDialogObjects(currentCounts());
}

void MvrExportDialog::updateSummary()
{
    const MvrExportCounts c = currentCounts();
    QStringList parts;
    auto part = [&parts](int count, const char *one, const char *many) {
        if (count > 0)
            parts.append(QStringLiteral("%1 %2").arg(count).arg(QLatin1StringView(count == 1 ? one : many)));
    };
    part(c.fixtures, "fixture", "fixtures");
    part(c.trusses, "truss", "trusses");
    part(c.hoists, "hoist", "hoists");
    part(c.focusPoints + c.sceneObjects + c.videoScreens + c.projectors, "other object", "other objects");
    const bool nothing = mvrExportDialogObjects(c) == 0;
    if (nothing) {
        m_summaryLabel->setText(QStringLiteral("Nothing to export with these settings."));
    } else {
        part(c.fixtureTypes, "fixture type included", "fixture types included");
        m_summaryLabel->setText(QStringLiteral("Will export ") + parts.join(QStringLiteral(" \u00B7 ")));
    }
    m_exportButton->setEnabled(!nothing);
    const int missing = c.withoutFixtureType;
    if (missing <= 0) {
        m_warningLabel->hide();
        return;
    }
    m_warningLabel->setText(missing == 1
                                ? QStringLiteral("1 fixture has no fixture type (GDTF). It'll export as a plain 3D "
                                                 "object, so a console won't patch it.")
                                : QStringLiteral("%1 fixtures have no fixture type (GDTF). They'll export as plain 3D "
                                                 "objects, so a console won't patch them.")
                                      .arg(missing));
    m_warningLabel->show();
}

void MvrExportDialog::onBrowse()
{
    const QString typed = m_outputEdit->text().trimmed();
    const QString picked = saveFileName(this, QStringLiteral("Export MVR As"), typed.isEmpty() ? startFolder() : typed,
                                        QStringLiteral("My Virtual Rig (*.mvr)"));
    if (!picked.isEmpty())
        m_outputEdit->setText(QDir::toNativeSeparators(mvrExportDialogWithSuffix(picked)));
}

void MvrExportDialog::onExport()
{
    if (m_outputEdit->text().trimmed().isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("Output Required"), QStringLiteral("Choose where to save the MVR file."),
                             QMessageBox::Ok);
        m_outputEdit->setFocus();
        return;
    }
    saveSettings();
    accept();
}

void MvrExportDialog::applyTheme()
{
    const ThemeManager *theme = ThemeManager::instance();
    m_summaryLabel->setStyleSheet(QStringLiteral("QLabel#vorn-mvr-export-summary { color: %1; }")
                                      .arg(mvrExportDialogRgba(theme->palette.textSecondary)));
    m_warningLabel->setStyleSheet(QStringLiteral("QLabel#vorn-mvr-export-warning { color: %1; }")
                                      .arg(mvrExportDialogRgba(theme->palette.warning)));
}

} // namespace Vorn
