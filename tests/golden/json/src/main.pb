; Ledger: a small account book, used to check the JSON document.

;@desc Largest number of accounts
;@author Golden Team
#Ledger_Max = 64
#Ledger_Name$ = "Ledger"

IncludePath "parts/"
IncludeFile "entry.pbi"
XIncludeFile "entry.pbi"

;@desc Totals per month
Global Dim Totals.d(12)

;@desc Adds an amount to an account
;@+ and keeps the running total
;@return the new balance
;@sample Book(1, 9.5)
;@link Entry
Procedure.d Book(account.l, amount.d, *note.Entry, List lines.s())
  Protected total.d = amount
  Totals(0) + total ; kept out of the body
  Debug "booked:	" + StrD(total)
  ProcedureReturn total
EndProcedure

;@desc Entry point
ProcedureDLL Main()
  Book(1, 2.5, 0, Names())
EndProcedure
