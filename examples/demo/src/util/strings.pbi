; Text helpers.

;@desc Joins two texts with a separator between them.
;@return The joined text.
Procedure.s Join(first.s, second.s, separator.s)
  ProcedureReturn first + separator + second
EndProcedure

;@desc Trims a text and turns it to capitals.
Macro Shout(text)
  UCase(Trim(text))
EndMacro

;@desc Longest name accepted.
#NameLength = 32
