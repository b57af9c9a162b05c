; Entries of the ledger.

;@desc One booking, in ¤ or écus
Structure Entry
  account.l ;@ the account
  amount.d
  StructureUnion
    flags.l ;@ raw bits
    kind.w
  EndStructureUnion
EndStructure

;@desc States of an entry
Enumeration ;@ in order
  #Entry_Open ;@ not yet booked
  #Entry_Booked = 5
EndEnumeration

;@desc Names of the accounts
NewList Names.s()

;@desc Rounds to cents
Macro Cents(x)
  (Round((x) * 100, #PB_Round_Nearest) / 100)
EndMacro

;@desc Reads an entry from a C caller
ProcedureC.l ReadEntry(*e.Entry, count = 1)
  ProcedureReturn *e\account
EndProcedure
