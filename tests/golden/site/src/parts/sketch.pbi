; Sketch: draws what a route passes.
;
; Copyright 2024 Golden Team. All rights reserved.

DeclareModule Sketch
  ; Pens
  #Thin = 1   ; a hairline
  #Bold = 4

  Declare Stroke(width) ; draws one stroke
EndDeclareModule

Module Sketch
  ; Draws with the pen it is given.
  ;
  ; The width is in pixels.
  Procedure Stroke(width)
  EndProcedure
EndModule
