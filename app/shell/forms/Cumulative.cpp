#include "shell/forms/Cumulative.h"

#include "shell/forms/TavDIMain.h"

#include "ui/FormRegistry.h"
#include "shell/keys.h"

#include <QLineEdit>

Cumulative::Cumulative(QWidget *parent) : MdiChild(keys::mainmenu::CumulativeForm.toString(), parent)
{
    setCaption(keys::mainmenu::CumulativeCaption.toString());
    resizeTwips(this, kWidthTwips, kHeightTwips);
    setFixedSize(twipsToPixels(kWidthTwips), twipsToPixels(kHeightTwips));
    for (int i = 0; i < kBoxes; ++i) {
        auto *box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Cum_%1").arg(i));
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        placeTwips(box, 120, 120 + 360 * i, 1452, 288);
        m_cum[size_t(i)] = box;
    }
}

Cumulative *Cumulative::create() { return FormRegistry::global().create<Cumulative>(); }

void Cumulative::showCumulative()
{
    showForm();
    setFormFrame(this, FormBorder::FixedSingle, FrameButtons::None);
    moveFormTwips(this, 1092, 936);
}

QLineEdit *Cumulative::Cum(int index) const { return index >= 0 && index < kBoxes ? m_cum[size_t(index)] : nullptr; }
