; Atlas: maps and routes, the fixture of the HTML site.
; -----------------------------------------------------

;@desc Largest number of points on a path. Kept small.
;@author Golden Team
#Atlas_MaxPoints = 256
#Atlas_Title$ = "Atlas <b>"
#PB_Hidden = 1

IncludePath "parts/"
IncludeFile "geometry.pbi"
XIncludeFile "geometry.pbi"
IncludeFile "routes.pbi"
IncludeFile "sketch.pbi"

;@desc Distances of the last route, in metres
Global Dim Distances.d(16)

;@desc Every point drawn so far
NewList Drawn.Point()

;@desc Plans a route between two points.
;@+ The route is kept until the next call.
;@+ Measure() gives a path's length and Route::Find() finds one; `Path` holds
;@+ them; RouteFolder() is one page for both systems. The point of a route,
;@+ Private_Helper() (not seen from here) and Nowhere() stay text.
;@param *from the start
;@param *to the end
;@param mode how to travel: <script>alert(1)</script>
;@return the length of the route, or -1
;@sample Length = PlanRoute(@a, @b)
;@link Point
;@link Route::Find
Procedure.d PlanRoute(*from.Point, *to.Point, mode = #Atlas_MaxPoints, Name$ = "a, b")
  Protected length.d = 0.5 ; start short
  If mode > 0
    length + Distance(*from, *to)
  EndIf
  ProcedureReturn length
EndProcedure

Procedure Undocumented(List paths.Path())
  ForEach paths()
  Next
EndProcedure

;@desc Entry point: calls PlanRoute() with at most #Atlas_MaxPoints points.
ProcedureDLL Main()
  PlanRoute(0, 0)
EndProcedure
