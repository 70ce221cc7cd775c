#pragma once
// The Job Menu's "Stock Items": issuing stock to the card and returning its
// stock-linked lines to stock, both through the stock movement window.
//
// Both ask "Confirm Exit Job Card" first (Cancel: nothing happens) and act on
// the card as it was when the command was given (its JobCardContext). Yes
// saves the card and stops unless it was saved; No closes it unsaved.
//  - Issue: right 28; then the card is saved or closed, and the issues window
//    opens in job mode for the card.
//  - Return: the lines chosen in the grid are taken first, in the order chosen;
//    the goods received reference is asked (empty: "Invalid Goods Received
//    Reference Number", nothing changes; so does one longer than the receipts
//    window's reference box takes); right 29 is checked before anything
//    is deleted; each chosen line that is not stock-linked is warned about;
//    the user's batch of that reference and branch is replaced by the
//    stock-linked lines as stored (one transaction); then the card is saved or
//    closed and the receipts window opens on the batch.

class JobCard;

void IssueToJobCard(JobCard &card);
void ReturnToStock(JobCard &card);
