#include "ui/panels/Workbench.h"

#include "tools/ToolSet.h"

namespace Vorn {

Workbench::Workbench(QObject *parent)
    : QObject(parent)
{
}

Workbench::~Workbench()
{
    for (ToolSet *set : m_toolSets)
        delete set;
    m_toolSets.clear();
}

QList<ToolSet *> Workbench::toolSets() const
{
    QList<ToolSet *> sets;
    sets.reserve(qsizetype(m_toolSets.size()));
    for (ToolSet *set : m_toolSets)
        sets.append(set);
    return sets;
}

ToolSet *Workbench::addToolSet(const QString &name)
{
    auto *set = new ToolSet(name, this);
    m_toolSets.push_back(set);
    return set;
}

} // namespace Vorn
