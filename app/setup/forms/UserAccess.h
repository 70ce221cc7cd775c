#pragma once
// "User Access": one user at one branch of the current company at a time, its
// 42 shown rights as check boxes in six frames (UserAccessCatalogue). A box
// changed by mouse or keyboard writes its right at once; a double click on a
// frame turns every right of the frame over. "Apply Access To All Branches"
// writes the typed password's hash (the current one when the box is empty)
// and the rights to the user's rows of this company; "&Delete" removes the
// row shown or the user at every branch of this company. The password box
// starts empty and shows no stored password. Closing warns when no user of
// the company holds the user-access right.

#include "setup/core/UserAccessCore.h"

#include "ui/MdiChild.h"

#include <QString>
#include <array>
#include <memory>

class Database;
class QCheckBox;
class QDragEnterEvent;
class QLineEdit;
class QTableWidget;
struct PickDrag;

class UserAccess : public MdiChild {
    Q_OBJECT

public:
    explicit UserAccess(std::shared_ptr<Database> db, QWidget *parent = nullptr);

    static UserAccess *open(const std::shared_ptr<Database> &db);
    static UserAccess *instance();

    // Loads the user at the branch, or offers to make it ("User Not Found").
    void FindUser(const QString &userName, const QString &branchCode);
    // Writes the right of a box for the user shown.
    void MarkSelected(int box, bool value);
    void ApplyAccessToAllBranches();
    void DeleteUser();

    void setUser(const QString &name);
    void setBranch(const QString &code);
    QString userName() const;
    QString branch() const;
    QCheckBox *rightBox(int box) const;
    bool loaded() const { return m_loaded; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;

private:
    // The user of the boxes at the branch typed, loaded when that row exists (no offer to create it).
    void findUserQuietly();
    // The lookup of a user name left for the branch rows, when no row took it.
    void lookUpLeftForGrid();
    // MarkSelected's write: false (after telling the clerk) when nothing was stored.
    bool writeRight(int box, bool value);
    // A row of a list window let go over the user box / the branch box.
    void dropOnUsers(const PickDrag &drag);
    void dropOnBranchCode(const PickDrag &drag);
    void showRights(const UserRow &row);
    void toggleFrame(RightsFrame frame);
    UserKey key() const;

    std::shared_ptr<Database> m_db;
    QLineEdit *m_users = nullptr;
    QLineEdit *m_password = nullptr;
    QLineEdit *m_branchCode = nullptr;
    QLineEdit *m_branchName = nullptr;
    QTableWidget *m_branches = nullptr;
    std::array<QCheckBox *, 43> m_boxes{};
    bool m_loaded = false;  // a user row is shown
    // The row the boxes show: box clicks, frame double clicks, the deletes and
    // apply-to-all act on it, not on a name or branch typed since it loaded.
    UserKey m_shown;
    bool m_filling = false; // boxes set by a load, not by the clerk
    // The user box names a user not found (offered for making): the boxes
    // still show m_shown, but apply-to-all and the deletes wait for a user found.
    bool m_offered = false;
    // The user box was left for the branch rows: the branch row clicked looks
    // the name up at its branch; a click below the rows, at the branch shown.
    bool m_lookupOnGrid = false;
};
