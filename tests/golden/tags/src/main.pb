; Tally counts things.

DeclareModule Tally
  ;@desc Adds one to the count.
  ;@deprecated Use Add() with a step instead.
  Declare Bump()
  Declare Add(Step.i)
EndDeclareModule

Module Tally
  Global Count.i

  Procedure Bump()
    Count + 1
  EndProcedure

  ; Adds a step to the count.
  ; Note: a negative step counts down.
  ; TODO: refuse a step past the limit
  ; and say so in the log
  Procedure Add(Step.i)
    ; todo - keep a history
    Count + Step ; FIXME: the sum can overflow
  EndProcedure
EndModule

; Deprecated: the old point, kept for saved files.
Structure OldPoint
  x.l
  y.l
EndStructure

; Note that this one is prose, and so is a todo list.
Structure Point
  x.d ; TODO: a z for 3D
  y.d
EndStructure

;@desc Resets the count.
;@todo Ask before a reset.
;@note Runs at start-up too.
Procedure Reset()
  Tally::Count = 0
EndProcedure

Procedure.i Clamp(Value.i,
                  Limit.i)
  Protected Text.s = "a;b" ; TODO: name the limit
  ProcedureReturn Value
EndProcedure

Macro Twice(x)
  ;TODO
  (x) * 2
EndMacro
