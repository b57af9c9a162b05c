; A custom gadget, reached through "..".

;@desc Puts the gadget back to its first state
Procedure reset()
  ProcedureReturn 0
EndProcedure
