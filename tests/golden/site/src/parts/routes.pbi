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

Declare.d Measure(*path.Path, scale.d = 1.0) ; the length of a path, at a scale

; The folder routes are kept in, by system.
CompilerIf #PB_Compiler_OS = #PB_OS_Windows
  #Route_Folder$ = "routes\"
  Procedure.s RouteFolder()
    ProcedureReturn #Route_Folder$
  EndProcedure
CompilerElse
  #Route_Folder$ = "routes/"
  Procedure.s RouteFolder(home$ = "")
    ProcedureReturn home$ + #Route_Folder$
  EndProcedure
CompilerEndIf

Procedure Measure(*path.Path, scale.d)
  ProcedureReturn 0
EndProcedure
; Declarations PureBasic makes global inside a body.
Procedure Survey()
  #Survey_Steps = 3 ; steps a survey takes
  Structure Mark
    height.l
  EndStructure
  Global Surveyed.i
EndProcedure

CompilerIf #PB_Compiler_OS = #PB_OS_Windows
  ImportC "lib\win\tiles.lib"
CompilerElse
  ImportC "libtiles.so"
CompilerEndIf
  tiles_open.i(path.p-utf8) ; opens a tile set
  tiles_close(handle.i)
EndImport
