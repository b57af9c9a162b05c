; Module of bit operations.

DeclareModule Bit
  ;@desc State of the bit module
  Structure Main
    flags.l ;@ bits in use
  EndStructure

  Declare Init()
EndDeclareModule

Module Bit
  ;@desc Sets up the bit module
  Procedure Init()
    ProcedureReturn 1 & 3
  EndProcedure
EndModule
