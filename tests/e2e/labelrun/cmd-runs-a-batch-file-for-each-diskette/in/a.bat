@echo [%1]>>log
