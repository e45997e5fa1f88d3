@set /p L=
@echo [%L%]> %1.got
