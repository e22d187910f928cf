#include "render2d/CategoryFilterSettings.h"

#include <QCoreApplication>
#include <QSettings>

#include <memory>

namespace Vorn {

namespace {

const char *const categoryFilterKeys[3] = {"CategoryFilter/designLayer", "CategoryFilter/objectType",
                                           "CategoryFilter/department"};

} // namespace

CategoryFilterSettings::CategoryFilterSettings()
{
    load();
}

CategoryFilterSettings *CategoryFilterSettings::instance()
{
    static std::unique_ptr<CategoryFilterSettings> settings(new CategoryFilterSettings());
    return settings.get();
}

int CategoryFilterSettings::mode(int category) const
{
    return category >= 0 && category < 3 ? modes[category] : AllVisible;
}

void CategoryFilterSettings::setMode(int category, int mode)
{
    if (category < 0 || category >= 3 || modes[category] == mode)
        return;
    modes[category] = mode;
    save();
    emit changed();
}

void CategoryFilterSettings::load()
{
    QSettings settings;
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const int value = settings.value(QLatin1String(categoryFilterKeys[i]), int(AllVisible)).toInt(&ok);
        modes[i] = ok && value >= 0 && value <= 2 ? value : int(AllVisible);
    }
}

void CategoryFilterSettings::save() const
{
    QSettings settings;
    for (int i = 0; i < 3; ++i)
        settings.setValue(QLatin1String(categoryFilterKeys[i]), modes[i]);
}

} // namespace Vorn
