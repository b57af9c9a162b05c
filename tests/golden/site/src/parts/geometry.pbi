; Geometry of the atlas.

;@desc A point on the map.
Structure Point
  x.d ;@ east
  y.d ;@ north
EndStructure

;@desc A path of points: [see the points](javascript:alert(1))
Structure Path
  count.l ;@ how many
  *first.Point ;@ where it starts
EndStructure

;@desc Map styles
Enumeration ;@ in drawing order
  #Style_Plain ;@ no relief
  #Style_Relief = 5
EndEnumeration

;@desc The distance between two points
Macro Distance(a, b)
  Sqr(Pow(a\x - b\x, 2) + Pow(a\y - b\y, 2))
EndMacro

; ######## Plain comments, as their authors wrote them ########

;**************************
;* Scale by the team,     *
;* free to use.           *
;**************************
Procedure.d Scale(value.d)
  ProcedureReturn value
EndProcedure

; Sizes of the map types:
; ╔═══════╤════════╗
; ║ small │ 1 km   ║
; ║ large │ 100 km ║
; ╚═══════╧════════╝
; #### Works for any sign: x1*x2+y1*y2 stays text
; Modes:
; - flat
; - shaded, when the
;   relief is known
;Procedure Old_Area(x)
Procedure.d Area(*p.Path)
  ProcedureReturn 0
EndProcedure

;-----------
; Colours
;-----------
#Colour_Gray = $808080

#Colour_Light = $C0C0C0 ;// Light Gray
