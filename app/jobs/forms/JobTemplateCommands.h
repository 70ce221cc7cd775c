#pragma once
// The Job Menu's "Template Items": copying every template item onto the card,
// choosing template items in a list window and copying them ("Add Items"),
// and editing the template items in the list window.
//
// Both copies first ask the issue date ("Date Of Issue Of Goods", today by
// default) until it is a date in an open stock period: Cancel or an empty box
// asks "Abort Issue Of Template Items?" (Yes ends the command, No asks again);
// a text that is no date asks again; a date whose stock period is refused
// shows the period's message and asks again. The copy acts on the card the
// command was given for (its JobCardContext), and the card on screen shows the
// new lines and totals when it still shows that card.
//
// The list window is one window ("JobItemsTemplateList"): each opening, for
// editing or for choosing, takes it over with its rows read again and nothing
// chosen.

#ifndef Q_MOC_RUN
#include "jobs/core/JobCardContext.h"
#include "value/vbdate.h"
#endif

#include <optional>
#include <vector>

class Database;
class JobCard;
class SalesAgents;

struct TemplateIssueDate {
    vb::Date date;
    int period = 0;
};
// The issue-date question; nothing when the clerk abandons the issue.
std::optional<TemplateIssueDate> askTemplateIssueDate();

// "Add All Items From Template".
void AddAllItemsFromTemplate(JobCard &card);
// "Edit Template Items": the list window "Job Items Template", every row of
// the company's template editable (add, change, delete).
SalesAgents *EditTemplateItems(JobCard &card);
// "Add Selected Items From Template": the list window "Add Selcted Items To
// Job"; its "Add Items" button copies the rows chosen, in the order chosen,
// onto the card of `context` and closes the list (an abandoned date leaves
// it open).
// Both take over the one template list window; when a row being typed in it
// is refused, that window stays as it is, in front, and they return null.
SalesAgents *AddSelectedItemsFromTemplate(JobCard &card);
// "Add Items" of a choosing list: the IDs of the rows chosen, in order.
bool addChosenTemplateItems(SalesAgents &list, const JobCardContext &card, const std::vector<long long> &ids);
