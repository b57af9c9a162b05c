; Routes between points.

DeclareModule Route
  ;@desc Finds the shortest route
  Declare.i Find(*start.Point, *goal.Point)
EndDeclareModule

Module Route
  ;@desc Finds the shortest route
  Procedure.i Find(*start.Point, *goal.Point)
    ProcedureReturn 0
  EndProcedure

  Procedure Private_Helper()
  EndProcedure
EndModule

;@desc Routes known <i>so far</i>
NewList Known.Path()
