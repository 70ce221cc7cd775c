#pragma once
// The job card window ("Job Card"), one instance: one card's header, its time
// and material lines in a grid bound to JobCardItems (each line written when
// the clerk leaves it), the cost and sell totals, and the two ticks for a
// complete and an invoiced job. "Accept / Update" saves the header with its
// appointment in one transaction (JobCardSaver); a job ticked complete on the
// way offers the unit's next service card. A right click on the grid pops up
// the Job Menu, whose commands act on the card's JobCardContext.
//
// LoadJobCard fills the window with a card (the caller shows it). The diary is
// reached through jobCardDiaryHooks(), which the diary (app/diary) fills:
// until it is there, the date button opens the date picker.

#ifndef Q_MOC_RUN
#include "jobs/core/JobCardContext.h"
#include "jobs/core/JobCardSaver.h"
#include "stock/core/JobOrders.h"
#include "value/vbdate.h"
#endif

#include "ui/MdiChild.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class Database;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class Recordset;
class Variant;
class QKeyEvent;
class RecordsetModel;

// What the diary supplies to the job card window. Empty until the diary is
// built; the window then falls back to the date picker and leaves the new
// next-service card for the clerk to schedule.
struct JobCardDiaryHooks {
    // The time slot the clerk picked in the diary: its day and its time ("hh:mm").
    using Picked = std::function<void(const vb::Date &day, const QString &time)>;
    // Opens the diary in job mode on `day` (nothing: the diary's own day);
    // a double click on a slot calls `picked`.
    std::function<void(const std::optional<vb::Date> &day, Picked picked)> openForJob;
};
JobCardDiaryHooks &jobCardDiaryHooks();

// Job Menu commands supplied by the areas after the job cards (the units of a
// card: "JobMenuSerialNumbersAddToJob", "JobMenuSerialNumbersApportionCosts"),
// by the item's object name: run with the card the window shows. An item
// without one stays pending.
using JobMenuHandler = std::function<void(const std::shared_ptr<Database> &db, const JobCardContext &card)>;
std::map<QString, JobMenuHandler> &jobMenuHandlers();

class JobCard : public MdiChild {
    Q_OBJECT

public:
    explicit JobCard(std::shared_ptr<Database> db, QWidget *parent = nullptr);
    ~JobCard() override;

    // The one instance (created when not open).
    static JobCard *form(const std::shared_ptr<Database> &db);
    // The open instance, or nullptr.
    static JobCard *openForm();

    // Fills the window with the company's card (LoadJobCard without the
    // unsaved-edits question); false, with "Specified Job Card Does Not Exist"
    // shown, when there is no such card.
    bool load(const QString &number);
    // Shows the loaded card centred up and down in the main window (200 twips
    // from the top when the window is not shorter than the main window); its
    // left edge is kept.
    void showLoaded();

    // The card shown, as the Job Menu's windows take it.
    JobCardContext context() const;

    // True when a header field was changed since the card was loaded.
    bool headerEdited() const { return m_headerEdited; }
    // True when a header field was changed, or a line is being typed that
    // has not been left (and so not stored): what loading another card loses.
    bool changesPending() const;

    // "Accept / Update": saves the card (the pending line, the appointment,
    // the header); Saved closes the window or leaves it on the next service
    // card. Callers that save the card before doing more stop unless Saved.
    SaveResult save();

    // A supplier's order of this card to be issued to it: saving the card
    // first goes through save() (true only when Saved), leaving it closes
    // the window without a question.
    JobCardOrder orderToIssue(const QString &orderNo);

    // The card's lines read again with its totals (after lines were added
    // from elsewhere); a line being typed is written first. After a copy of
    // template items the Description column is laid out 2500 twips wide
    // (1500 as the card loads). A new card made for a unit shows the columns
    // of an item being entered, Description 2500 wide, without the invoiced
    // mark, brand and other category.
    enum class LinesLayout { AsLoaded, AfterTemplateCopy, NewUnitCard };
    void refreshLines(LinesLayout layout = LinesLayout::AsLoaded);

    // The lines the clerk chose in the grid (their IDs), in the order chosen.
    std::vector<long long> chosenLineIds() const;
    // Closes the window without saving and without a question.
    void unloadUnsaved();

    // The time slot picked in the diary for this card.
    void setAppointment(const vb::Date &day, const QString &time);
    // The diary's hand-back of a picked slot: to the job card window open
    // when the slot is picked (the one that asked may have closed since).
    static void handSlotToOpenCard(const vb::Date &day, const QString &time);
    // An appointment made for this card in the diary (already saved, linked
    // to the card): the card shows its day and time and has its appointment,
    // so its own save updates that one instead of offering another.
    void appointmentMade(const vb::Date &start);
    // An appointment moved or changed in the diary (already saved): when it
    // is the card's own appointment, the card open now shows its new day and
    // time, so that the card's next save keeps the move instead of putting
    // the appointment back where the card was loaded with it.
    static void appointmentChangedInDiary(std::int64_t appointmentId);
    // A pick from the "Sales Agents" list (caller key "JobCard").
    void setSalesAgent(const QString &agent);
    // A pick from the "Select Brand" list (caller key "JobCard"): the brand of the current line.
    void setLineBrand(const QString &brand);

    // Clock for the appointment questions and the next service date (tests).
    void setNow(const vb::Date &now) { m_now = now; }

    QTableView *grid() const { return m_grid; }
    RecordsetModel *lines() const { return m_model; }
    QMenu *jobMenu() const { return m_jobMenu; }

public slots:
    void Exit_Click();
    void Update_Click();
    void InvoiceB_Click();
    // "Print Job Card": the save question first (Yes saves the card; the
    // print goes on whatever the save did), then the card as captured before
    // it, as stored (PrintJobCard).
    void PrintB_Click();
    // "Print Costing": the card's costing as stored (PrintJobCardCosting).
    void PrintCosting_Click();
    void btnDateOpened_Click();
    void btnSalesRep_Click();
    void CustomerMenuChangeCustomer_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();
    void buildMenus();
    // Places the window up and down in the main window as showLoaded says.
    void placeInMain();
    void bindLines(const QString &number, LinesLayout layout = LinesLayout::AsLoaded);
    void layOutGrid(LinesLayout layout);
    void recalcTotals();
    void onBeforeColUpdate(int row, int column, Variant &value);
    void keepTotalsWithinMoney(int column, Variant &value);
    bool gridKeyPress(QKeyEvent *event);
    void deleteLine(int row);
    bool confirmAbort();
    // True while the keyboard focus is moving from the date to another
    // control of this window, not clicked into the date's own button (not to
    // another window, nor away from every window).
    bool dateLeftForAnotherField(Qt::FocusReason reason) const;
    JobCardHeader header() const;
    vb::Date now() const;
    void markEdited() { if (!m_loading) m_headerEdited = true; }
    QLineEdit *field(const char *name, const QString &label, double left, double top, double width,
                     double labelWidth = 1300);

    std::shared_ptr<Database> m_db;
    std::unique_ptr<Recordset> m_lineRs;
    RecordsetModel *m_model = nullptr;
    QTableView *m_grid = nullptr;
    QMenu *m_jobMenu = nullptr;
    QMenu *m_customerMenu = nullptr;
    QLabel *m_customerLabel = nullptr;
    QLineEdit *m_number = nullptr;
    QLineEdit *m_company = nullptr;
    QLineEdit *m_branch = nullptr;
    QLineEdit *m_customer = nullptr;
    QLineEdit *m_name = nullptr;
    QComboBox *m_costCentre = nullptr;
    QLineEdit *m_salesRep = nullptr;
    QLineEdit *m_date = nullptr;
    QLineEdit *m_time = nullptr;
    QPushButton *m_datePick = nullptr;
    QLineEdit *m_orderNo = nullptr;
    QLineEdit *m_technician = nullptr;
    QLineEdit *m_serial = nullptr;
    QLineEdit *m_category = nullptr;
    QLineEdit *m_description = nullptr;
    QLineEdit *m_notes = nullptr;
    QLineEdit *m_cost = nullptr;
    QLineEdit *m_sell = nullptr;
    QCheckBox *m_complete = nullptr;
    QCheckBox *m_invoiced = nullptr;
    QPushButton *m_update = nullptr;
    QPushButton *m_invoice = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_printCosting = nullptr;
    bool m_hasAppointment = false; // the form's Tag: an appointment carries the card's number
    // The Complete box changed since the window was made, by the clerk or by a
    // load (a card loaded complete into a new window); never lowered. A save
    // with the box ticked offers the next service only when it is raised.
    bool m_completeChanged = false;
    bool m_customerChanged = false; // "Change Customer" unlocked the code
    bool m_headerEdited = false;
    // The header as shown when the card was read (or last saved): the save
    // keeps another clerk's changes to the fields left as shown.
    std::optional<JobCardHeader> m_loadedHeader;
    bool m_loading = false;
    bool m_itemColumnsOnly = false; // the grid laid out for a new unit card; a template copy keeps it
    std::shared_ptr<std::vector<long long>> m_chosen;
    bool m_closing = false; // closed by Exit or a save: no question
    std::optional<vb::Date> m_now;
};

// True when the one job card window may be filled with another card: it is
// not open, shows no unsaved header edits, or the clerk answers Yes to the
// "Abort Changes" question.
bool JobCardChangesMayBeLost();

// Whether LoadJobCard asks about the edits of the card shown, or the caller
// has had them given up already (JobCardChangesMayBeLost).
enum class ShownCardChanges { Ask, GivenUp };

// Fills the one job card window with the current company's card `number`
// (trimmed); the caller shows it when true. When the window shows a card with
// unsaved header edits, the "Abort Changes" question comes first; No keeps
// that card and gives false. False with "Specified Job Card Does Not Exist"
// when there is no such card.
bool LoadJobCard(const std::shared_ptr<Database> &db, const QString &number,
                 ShownCardChanges changes = ShownCardChanges::Ask);
bool LoadJobCard(const QString &number); // on the company database (PrimaryDBPtr)

// Copies the company's card `from` to the unit's next service card under a
// number the clerk types ("New Job Card Number"): the new number, or "0" when
// none was made (the reason shown). With Ask, a card shown with unsaved edits
// is asked about ("Abort Changes") once the number is accepted and before
// anything is written: No makes no copy, so none is left that the window could
// not show; the caller then loads the copy with GivenUp.
QString CopyJobCard(const std::shared_ptr<Database> &db, const QString &from, const QString &serial,
                    ShownCardChanges shown = ShownCardChanges::GivenUp);

// The card of the open job card window, when one is open.
std::optional<JobCardContext> openJobCardContext();
