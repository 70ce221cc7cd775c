#pragma once
// A window's branch box whose list cannot be read (the company set-up table
// renamed away meanwhile): a double click on the box, or its button, shows
// "Pick List Open Error" and changes nothing; Page Down shows nothing.

#include "ui/testing/scripted_msg_gtest.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

inline void expectBranchListFailureReported(QWidget *form, const std::function<void(const QString &)> &execute)
{
    auto *branch = form->findChild<QLineEdit *>(QStringLiteral("BranchCode"));
    auto *button = form->findChild<QToolButton *>(QStringLiteral("btnBranchCode"));
    ASSERT_TRUE(branch && button);
    execute(QStringLiteral("ALTER TABLE [Company Setup] RENAME TO CompanySetupAway"));
    ScriptedMsg msg(gtestMsgFailure());
    const ExpectedBox box{QStringLiteral("Pick List Open Error"), vbOK,
                          QStringLiteral("Unable to open the branch pick list."), MsgIcon::Exclamation, std::nullopt};
    msg.expect(box);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QCoreApplication::sendEvent(branch, &dbl);
    EXPECT_TRUE(msg.done());
    msg.expect(box);
    button->click();
    EXPECT_TRUE(msg.done());
    QKeyEvent pageDown(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QCoreApplication::sendEvent(branch, &pageDown);
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(branch->text(), QString());
    execute(QStringLiteral("ALTER TABLE CompanySetupAway RENAME TO [Company Setup]"));
}
