; Boxes, a module of their own. Its procedure has the name of the one in
; the circle module: each gets a page of its own.

Module Box
  ;@desc Area of a box.
  ;@return Width times height.
  Procedure.f Area(width.f, height.f)
    ProcedureReturn width * height
  EndProcedure
EndModule
