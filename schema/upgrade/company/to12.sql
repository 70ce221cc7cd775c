-- Template 11 to 12: no change of structure. A customer credit note's DrsTrans
-- row carries its total in the customer's currency (ForexAmount) with the sign
-- of Amount, as the posting now writes it: the ageing in the customer's
-- currency converts a row by ForexAmount / Amount and the statements in that
-- currency add ForexAmount up, so a credit note stored with a positive
-- ForexAmount counted as a further debt. Rows already negative, and every
-- other kind of transaction, are left as they are.
UPDATE [DrsTrans] SET [ForexAmount] = -[ForexAmount]
  WHERE [Type] = 'CN' AND [Amount] < 0 AND [ForexAmount] > 0;
