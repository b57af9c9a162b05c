; Module of text operations.

DeclareModule Text
  ;@desc State of the text module
  Structure Main
    length.l ;@ characters held
  EndStructure

  Declare Init()
EndDeclareModule

Module Text
  ;@desc Sets up the text module
  Procedure Init()
    ProcedureReturn #True
  EndProcedure
EndModule
