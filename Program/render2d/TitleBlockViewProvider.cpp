#include "render2d/TitleBlockViewProvider.h"

#include "scene/data/TitleBlock.h"

namespace Vorn {

TitleBlockViewProvider::TitleBlockViewProvider(DocumentObject *object, Scene2DRenderer *renderer, QObject *parent)
    : GroupViewProvider(object, renderer, parent)
{
    if (auto *block = qobject_cast<TitleBlock *>(object))
        connect(block, &DocumentObject::objectChanged, this, [this] {
            layOut();
            followSheet();
        });
    followSheet();
}

TitleBlockViewProvider::~TitleBlockViewProvider()
{
    QObject::disconnect(m_sheetConnection);
}

void TitleBlockViewProvider::layOut()
{
    if (auto *block = qobject_cast<TitleBlock *>(object()))
        block->updateLayout();
}

void TitleBlockViewProvider::followSheet()
{
    auto *block = qobject_cast<TitleBlock *>(object());
    DocumentObject *sheet = block ? block->sheetLink().target() : nullptr;
    if (sheet == m_trackedSheet.data() && (sheet || !m_trackedSheet))
        return;
    QObject::disconnect(m_sheetConnection);
    m_trackedSheet = sheet;
    if (sheet)
        m_sheetConnection = connect(sheet, &DocumentObject::objectChanged, this, &TitleBlockViewProvider::layOut);
}

} // namespace Vorn
