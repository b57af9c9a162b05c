;- Tools
; A separator-only line below does not end this comment:
; ----
; Flags of a tool.
EnumerationBinary Flags
  #Sharp
  #Heavy ; weighs much
EndEnumeration

PrototypeC Callback(Value.d,
                    *Context)

;@desc Steps taken
Define.l Taken, Left = 10 + ; continued
  2

Global NewMap Names.s()

; A second module: its Count gets a page name of its own.
DeclareModule Other
  Declare Count()
EndDeclareModule
Module Other
  Procedure Count()
  EndProcedure
EndModule
