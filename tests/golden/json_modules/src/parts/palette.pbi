; Palette: the colours a sketch draws with.
;
; Each colour is a 32-bit RGBA value.
;
; Licence: MIT, see the project's LICENSE file.

DeclareModule Palette
  ; Some basic colours
  #Light = $FFC8C8C8   ; light grey
  #Dark = $FF505050    ; dark grey
  #Accent = $FF0000FF

  ; The default pen width, in pixels.
  #Pen = 2             ; thin

  ; Where the sketch stands
  Global X, Y, Zoom.f

  Declare.i Mix(a, b)  ; blends two colours
  ; Fills the canvas.
  Declare Fill(colour)

  Declare Shade(colour,
                amount) ; darkens a colour
EndDeclareModule

Module Palette
  ; Mixes by halves.
  Procedure.i Mix(a, b)
    ProcedureReturn (a + b) / 2
  EndProcedure

  Procedure Fill(colour)
  EndProcedure

  Procedure Shade(colour, amount)
  EndProcedure
EndModule
