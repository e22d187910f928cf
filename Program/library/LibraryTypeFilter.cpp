#include "library/LibraryTypeFilter.h"

#include "library/AssetKindRegistry.h"
#include "scene/data/BuiltInObjectTypes.h"
#include "ui/kit/ThemeManager.h"

#include <QLabel>
#include <QSettings>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace Vorn {

namespace {

double libraryTypeFilterLinear(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

QString libraryTypeFilterRgba(const QColor &colour)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(colour.red()).arg(colour.green()).arg(colour.blue()).arg(colour.alpha());
}

QColor libraryTypeFilterMix(const QColor &base, const QColor &kind, double t)
{
    return QColor::fromRgbF(float((1 - t) * base.redF() + t * kind.redF()), float((1 - t) * base.greenF() + t * kind.greenF()),
                            float((1 - t) * base.blueF() + t * kind.blueF()));
}

} // namespace

LibraryTypeFilter::LibraryTypeFilter(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setSpacing(4);
    auto *header = new QLabel(tr("Filters"), this);
    header->setObjectName(QStringLiteral("vorn-section-header"));
    layout->addWidget(header);
    m_pillLayout = new QVBoxLayout;
    m_pillLayout->setContentsMargins(0, 0, 0, 0);
    m_pillLayout->setSpacing(4);
    layout->addLayout(m_pillLayout);
    layout->addStretch(1);
}

const QStringList &LibraryTypeFilter::orderedAssetKinds()
{
    static const QStringList kinds = {
        QStringLiteral("2d-object"),        QStringLiteral("3d-object"),   QStringLiteral("2d3d-object"),
        QStringLiteral("texture"),          QStringLiteral("gdtf"),        QStringLiteral("title-block-part"),
        QStringLiteral("title-block"),      QStringLiteral("data-tag-style")};
    return kinds;
}

void LibraryTypeFilter::setAvailableKinds(const QStringList &kinds)
{
    QHash<QString, bool> remembered;
    for (auto it = m_pills.cbegin(); it != m_pills.cend(); ++it)
        remembered.insert(it.key(), it.value()->isChecked());
    m_pills.clear();
    while (QLayoutItem *item = m_pillLayout->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    const QStringList hidden = settingsKey.isEmpty() ? QStringList() : QSettings().value(settingsKey).toStringList();
    for (const QString &kind : orderedAssetKinds()) {
        if (kinds.contains(kind))
            addPill(kind, remembered, hidden);
    }
    for (const QString &category : objectTypeCategories()) {
        bool first = true;
        for (const BuiltInObjectType &type : builtInObjectTypes()) {
            if (type.category != category || !kinds.contains(type.name))
                continue;
            if (first) {
                auto *label = new QLabel(category, this);
                label->setObjectName(QStringLiteral("vorn-small-label"));
                m_pillLayout->addWidget(label);
                first = false;
            }
            addPill(type.name, remembered, hidden);
        }
    }
}

void LibraryTypeFilter::addPill(const QString &kind, const QHash<QString, bool> &remembered, const QStringList &hidden)
{
    const AssetKind *record = AssetKindRegistry::instance().find(kind);
    const QString caption = record ? record->caption : kind;
    const QString text = orderedAssetKinds().contains(kind) ? caption + QLatin1Char('s') : caption;
    auto *pill = new QToolButton(this);
    pill->setText(text);
    pill->setCheckable(true);
    pill->setAutoRaise(true);
    pill->setToolTip(tr("Show %1 (click to hide)").arg(text.toLower()));
    pill->setToolButtonStyle(Qt::ToolButtonTextOnly);
    pill->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    {
        const QSignalBlocker blocker(pill);
        pill->setChecked(remembered.contains(kind) ? remembered.value(kind) : !hidden.contains(kind));
    }
    connect(pill, &QToolButton::toggled, this, [this, kind, pill] {
        stylePill(kind, pill);
        saveHiddenKinds();
        Q_EMIT changed();
    });
    stylePill(kind, pill);
    m_pills.insert(kind, pill);
    m_pillLayout->addWidget(pill);
}

bool LibraryTypeFilter::accepts(const LibraryItem &item) const
{
    if (m_pills.isEmpty())
        return true;
    bool anyChecked = false;
    for (const QToolButton *pill : m_pills) {
        if (pill->isChecked()) {
            anyChecked = true;
            break;
        }
    }
    if (!anyChecked)
        return true;
    const QToolButton *own = m_pills.value(item.kind);
    return !own || own->isChecked();
}

void LibraryTypeFilter::showOnly(const QString &kind)
{
    for (auto it = m_pills.cbegin(); it != m_pills.cend(); ++it) {
        const QSignalBlocker blocker(it.value());
        it.value()->setChecked(it.key() == kind);
        stylePill(it.key(), it.value());
    }
    saveHiddenKinds();
    Q_EMIT changed();
}

void LibraryTypeFilter::applyTheme()
{
    for (auto it = m_pills.cbegin(); it != m_pills.cend(); ++it)
        stylePill(it.key(), it.value());
}

void LibraryTypeFilter::saveHiddenKinds() const
{
    if (settingsKey.isEmpty())
        return;
    QSettings settings;
    QStringList hidden = settings.value(settingsKey).toStringList();
    for (auto it = m_pills.cbegin(); it != m_pills.cend(); ++it) {
        hidden.removeAll(it.key());
        if (!it.value()->isChecked())
            hidden.append(it.key());
    }
    settings.setValue(settingsKey, hidden);
}

void LibraryTypeFilter::stylePill(const QString &kind, QToolButton *pill) const
{
    QColor k = AssetKindRegistry::instance().colour(kind);
    if (!k.isValid())
        k = QColor(120, 120, 120);
    const QColor b = ThemeManager::instance()->palette.windowBackground;
    const double luminance = 0.2126 * libraryTypeFilterLinear(k.redF()) + 0.7152 * libraryTypeFilterLinear(k.greenF())
                             + 0.0722 * libraryTypeFilterLinear(k.blueF());
    pill->setStyleSheet(
        QStringLiteral("QToolButton {  border: 1px solid %1;  border-radius: 9px;  padding: 2px 10px;  color: %2;  "
                       "background: %3;  font-weight: bold;}QToolButton:checked {  background: %4;  color: %5;  "
                       "border-color: %6;}QToolButton:hover {  background: %7;}QToolButton:checked:hover {  "
                       "background: %8;}")
            .arg(libraryTypeFilterRgba(libraryTypeFilterMix(b, k, 0.30)), libraryTypeFilterRgba(libraryTypeFilterMix(b, k, 0.55)),
                 libraryTypeFilterRgba(libraryTypeFilterMix(b, k, 0.05)), libraryTypeFilterRgba(k),
                 luminance < 0.18 ? QStringLiteral("#ffffff") : QStringLiteral("#1a1a1a"), libraryTypeFilterRgba(k),
                 libraryTypeFilterRgba(libraryTypeFilterMix(b, k, 0.12)), libraryTypeFilterRgba(k.darker(115))));
}

} // namespace Vorn
